#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Opening links and files from texts that may come from outside (task links, Trello cards).
// The rule: a target is opened only when it is an http, https or mailto address, or an existing
// local file or folder given by absolute path (or file: URL) that is not executable. Anything
// else is ignored. Nothing is ever passed to a shell.

// What OpenURL would open for `target`, or nothing when the rule refuses it. Reads the file
// system for local paths, opens nothing.
std::optional<QUrl> SafeUrlToOpen(const QString& target);

// Opens a web address, mail address or document with the desktop's handler. False when refused
// or when the desktop could not open it.
bool OpenURL(const QString& target);

// The shell's "Open" on a file: a program (an absolute path, or a name found on PATH) is started
// detached with the arguments as a list, in `workingFolder` when given; an existing document is
// opened with its desktop handler (the arguments do not apply to it). False when nothing was opened.
bool OpenWithShell(const QString& file, const QStringList& arguments = QStringList(),
                   const QString& workingFolder = QString());

// Seams: tests replace what actually opens and starts things. An empty function restores the
// platform's (QDesktopServices::openUrl, QProcess::startDetached).
using UrlOpener = std::function<bool(const QUrl& url)>;
using ProgramStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;
void SetUrlOpener(UrlOpener opener);
void SetProgramStarter(ProgramStarter starter);
