#pragma once

class TZB_Filter;
class TZB_Main;

// Repairs the stored main-list order after a load: drops invalid, stale, unknown and repeated
// entries and tasks before the first group, gives every group an entry (missing ones at the
// top), moves the default group's block to the end and places the open tasks the order lacks
// (those `view` shows). Answers whether the order changed in a way worth saving; moving the
// default group's block back alone does not count.
bool RepairMainList(TZB_Main& store, const TZB_Filter* view);

// Gives every listed task the group whose block it stands in, whatever group it carried.
void ApplyMainListGroups(TZB_Main& store);
