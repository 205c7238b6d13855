// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a screen reader (through the desktop's accessibility bus) sees the toolkit's own widgets and
// screens. Qt describes its own widgets; install() adds the interfaces for ours: the segmented
// control (page tabs), the stepper (a spin box), the switch (a check box), the activity indicator
// (a busy indicator), table and picker views (lists of rows with their texts), the date picker (its
// text as value) and screens (an alert, or a dialog while presented).

class AccessibleFactory {
public:
    // Once, after the QApplication exists and before the first window.
    static void install();
};
