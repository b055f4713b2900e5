/*
 * Decides which link and file targets may be opened, and hands the accepted ones to the desktop or
 * to a detached process. SafeUrlToOpen is the gate: OpenURL opens only what it returns, and
 * OpenWithShell reuses its local-path test for documents. Both end in OpenWithDesktop or
 * StartProgram. Each of these calls the function installed through SetUrlOpener or
 * SetProgramStarter when one is set, and the Qt call otherwise. The installed functions live in
 * function-local statics shared by every call.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A function-local static, so the seam exists from its first use; it stays empty until
// SetUrlOpener fills it.
UrlOpener& InstalledUrlOpener() {
    static UrlOpener opener;
    return opener;
}

ProgramStarter& InstalledProgramStarter() {
    static ProgramStarter starter;
    return starter;
}

bool OpenWithDesktop(const QUrl& url) {
    const UrlOpener& opener = InstalledUrlOpener();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    const ProgramStarter& starter = InstalledProgramStarter();
    return starter ? starter(program, arguments, workingFolder)
                   : QProcess::startDetached(program, arguments, workingFolder);
}

// Refuses C0 control characters and DEL, for example a newline inside a target; characters from
// 0x80 upwards pass.
bool HasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// Desktop handlers run executables and launcher files, so those are never "documents".
bool IsOpenableLocalPath(const QString& path) {
    // A relative path is refused because what it names depends on the working folder, and a path
    // that does not exist is refused too.
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.exists())
        return false;
    // Folders are accepted without the executable check, since a directory's execute bit only
    // allows entering it.
    if (info.isDir())
        return true;
    return info.isFile() && !info.isExecutable() &&
           info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) != 0;
}

} // namespace

std::optional<QUrl> SafeUrlToOpen(const QString& target) {
    const QString text = target.trimmed();
    if (text.isEmpty() || HasControlCharacter(text))
        return std::nullopt;
    // A leading slash is taken as a local path and never parsed as a URL, so "/tmp/a b" keeps its
    // space but must still pass IsOpenableLocalPath.
    if (text.startsWith(u'/'))
        return IsOpenableLocalPath(text) ? std::optional<QUrl>(QUrl::fromLocalFile(text)) : std::nullopt;

    // Tolerant parsing accepts slightly malformed text; whatever still fails to parse is refused.
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme(); // QUrl lower-cases it
    if (scheme == u"http" || scheme == u"https") {
        // An http address without a host, as in "http:foo", is refused.
        if (url.host().isEmpty())
            return std::nullopt;
        return url;
    }
    if (scheme == u"mailto")
        return url.path().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    // Only a file URL without a host is accepted, and the result is rebuilt from its local path,
    // which drops any query or fragment.
    if (scheme == u"file" && url.host().isEmpty() && IsOpenableLocalPath(url.toLocalFile()))
        return QUrl::fromLocalFile(url.toLocalFile());
    return std::nullopt;
}

bool OpenURL(const QString& target) {
    const std::optional<QUrl> url = SafeUrlToOpen(target);
    return url && OpenWithDesktop(*url);
}

bool OpenWithShell(const QString& file, const QStringList& arguments, const QString& workingFolder) {
    if (file.isEmpty() || HasControlCharacter(file))
        return false;
    const QFileInfo info(file);
    QString program;
    // An absolute path is started only when it is an executable file; otherwise program stays
    // empty and the file may still open as a document below.
    if (info.isAbsolute())
        program = info.isFile() && info.isExecutable() ? file : QString();
    else if (!file.contains(u'/'))
        program = QStandardPaths::findExecutable(file);
    if (!program.isEmpty() && StartProgram(program, arguments, workingFolder))
        return true;
    // Also reached when starting a program failed, but IsOpenableLocalPath refuses executables, so
    // such a file is not opened instead.
    if (info.isAbsolute() && IsOpenableLocalPath(file))
        return OpenWithDesktop(QUrl::fromLocalFile(file));
    return false;
}

// An empty opener brings back QDesktopServices::openUrl, because OpenWithDesktop tests the
// function for emptiness.
void SetUrlOpener(UrlOpener opener) {
    InstalledUrlOpener() = std::move(opener);
}

void SetProgramStarter(ProgramStarter starter) {
    InstalledProgramStarter() = std::move(starter);
}
