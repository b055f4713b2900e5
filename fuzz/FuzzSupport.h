#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the fuzz targets share: the application object Qt wants, a scratch folder that goes when
// the run ends, and a way to stop on a broken promise so libFuzzer keeps the input.

inline void EnsureFuzzApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zorbatik_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Made once per run; QTemporaryDir removes it with everything in it at exit.
inline const QString& FuzzScratchFolder() {
    static QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::abort();
    }
    static const QString path = dir.path();
    return path;
}

inline QByteArray FuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline void WriteFuzzFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// Stops the run: the input broke something the reader promises.
[[noreturn]] inline void FuzzFail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "fuzz: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}
