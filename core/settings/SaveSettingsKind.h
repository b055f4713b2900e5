#pragma once

#include <functional>

// The parts of the settings file that can be queued for saving.
enum TSaveSettings {
    ssAll,
    ssBackupIndex,
    ssCategory,
    ssMain,
    ssTrello,
    ssTrelloRemove,
    ssRules,
    ssLastTask,
    ssGroups,
    ssMainList,
    ssWorkingNote,
};

// Queues a part of the settings file for the next save. Until the settings store is wired in
// (at start-up), requests go to the installed handler, or nowhere.
void QueueSettingsSave(TSaveSettings kind);
void SetSettingsSaveHandler(std::function<void(TSaveSettings)> handler);
