#pragma once

// The program's look: the Fusion style with a calm dark palette. Call once after the
// application object exists and before any window.
void ApplyAppStyle();
