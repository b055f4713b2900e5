/*
 * Builds the daily log file's name and the stamped, single-line form of each entry. Each entry is
 * appended by opening the file and closing it again. The target is resolved through
 * AtomicFile::ResolveTarget first.
 */
#include "core/log/LogFile.h"

#include "lang/AtomicFile.h"
#include "lang/Clock.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString TwoDigits(int value) {
    // Pads single digits: 7 becomes "07"; wider numbers are kept whole.
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString LogFileName(const QString& folder, DateTime day) {
    QString path = folder;
    // An empty folder gives the bare file name, with no "/" in front.
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    return path + QString::number(day.Year()).rightJustified(4, u'0') + u'-' + TwoDigits(day.Month()) + u'-' +
           TwoDigits(day.Day()) + u".log"_s;
}

QByteArray LogLine(DateTime now, const QString& text) {
    QString clean = text;
    for (QChar& c : clean) {
        // Tab, CR and LF are below 0x20, so a text with several lines becomes one entry.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    const QString line = TwoDigits(now.Hour()) + u':' + TwoDigits(now.Minute()) + u':' +
                         TwoDigits(now.Second()) + u" - "_s + clean;
    return line.toUtf8() + "\r\n";
}

bool AppendLogLine(const QString& path, const QString& text) {
    // A link is followed under the same rule as every other file written here.
    const QString target = AtomicFile::ResolveTarget(path);
    // An empty target means ResolveTarget would not allow the link, so nothing is written.
    if (target.isEmpty())
        return false;
    QFile file(target);
    // The permissions apply only when the file is created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray line = LogLine(CurrentClock().Now(), text);
    // A short write counts as a failure.
    const bool written = file.write(line) == line.size();
    file.close();
    // The error is checked after close, so a failure while flushing on close is also reported.
    return written && file.error() == QFileDevice::NoError;
}
