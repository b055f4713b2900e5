#pragma once

#include <QStringView>

#include <array>

class TZB_Filter;
class TZB_Group;

// The six ready-made views and the one on screen.
extern TZB_Filter* FilterActive;
extern TZB_Filter* FilterImportant;
extern TZB_Filter* FilterPlanWeek;
extern TZB_Filter* FilterPlanMonth;
extern TZB_Filter* FilterTrello;
extern TZB_Filter* FilterCompleted;
extern TZB_Filter* CurrentFilter;

// The group "GRP0". The task store owns it and never removes it.
extern TZB_Group* DefaultGroup;

// The ten colour names in the order of the group colour boxes.
inline constexpr std::array<QStringView, 10> ColorNames = {
    u"yellow", u"blue", u"red", u"orange", u"black", u"sky", u"pink", u"lime", u"green", u"purple",
};

// Makes the shared model objects (views, TaskStore, LabelPack, DefaultGroup, the scheduler Crone
// joined to the tasks' due times, the rules engine RulesEngine) and sets the settings values and state flags
// to their start values. Timers need the Qt application object, so call this after it exists and before any
// window. Calling it again first destroys the earlier set.
void CreateProcessObjects();
// Frees them in reverse order and leaves every pointer null.
void DestroyProcessObjects();

// A fresh set of process objects for one scope (tests).
class ScopedProcessObjects {
public:
    ScopedProcessObjects() { CreateProcessObjects(); }
    ~ScopedProcessObjects() { DestroyProcessObjects(); }
    ScopedProcessObjects(const ScopedProcessObjects&) = delete;
    ScopedProcessObjects& operator=(const ScopedProcessObjects&) = delete;
};
