#pragma once

#include "core/folders/DataFolder.h"
#include "online/TrelloAddresses.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DataFolderLock;
class IdleSource;
class RulesSeam;
class QWidget;
class TrelloJobQueue;

// What the main window takes from the world, each replaceable by tests. An empty function or a
// null pointer means the production default.
struct MainWindowSeams {
    // The folders the data folder is chosen from (default: this system's).
    std::function<DataFolderRoots()> folderRoots;
    // The platform's user-interface language, two letters (default: the system's).
    std::function<QString()> systemLanguageId;
    // The idle source for the run; nullptr turns idle detection off. `description` gets one
    // line for the log (default: the session's own source).
    std::function<std::unique_ptr<IdleSource>(QString* description)> idleSource;
    // The question whether to go on with an empty database; true for "Yes".
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askYesNo;
    // The close's save failed: the user is told (`text`) and answers whether to try again
    // (default: a message box with "Try again" and "Close").
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askRetrySave;
    // Ends the event loop once the window has closed (default: QCoreApplication::exit).
    std::function<void(int exitCode)> quitProgram;
    // The Trello client's job queue; not owned (default: no Trello, no jobs).
    TrelloJobQueue* trelloJobs = nullptr;
    // Where the window's Trello client sends its requests (default: Trello's own service).
    std::optional<TrelloAddresses> trelloAddresses;
    // The rules engine; not owned (default: the program's RulesEngine, or no rules without one).
    RulesSeam* rules = nullptr;
    // Whether a termination signal (SIGTERM, SIGINT, SIGHUP) has arrived and waits for the event
    // loop (default: none ever does).
    std::function<bool()> terminationPending;
    // The program's lock on its data folder, which the first-run wizard moves to the folder it
    // chooses; not owned (default: no folder is locked).
    DataFolderLock* dataFolderLock = nullptr;
};
