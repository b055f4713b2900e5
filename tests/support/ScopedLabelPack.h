#pragma once

#include "core/tasks/ColorLabel.h"

// The process-wide label pack for one scope, for tests that need labels but no other shared
// objects (ScopedProcessObjects makes the whole set).
class ScopedLabelPack {
public:
    ScopedLabelPack() { CreateLabelPack(); }
    ~ScopedLabelPack() { FreeLabelPack(); }
    ScopedLabelPack(const ScopedLabelPack&) = delete;
    ScopedLabelPack& operator=(const ScopedLabelPack&) = delete;
};
