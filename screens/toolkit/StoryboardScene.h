// SPDX-License-Identifier: Apache-2.0
#pragma once
// One scene of a storyboard as read from the file: which controller class, which layout, what the
// storyboard wires into it (actions, bar buttons, segues, static cells).

#include <QString>

#include <optional>
#include <utility>
#include <vector>

enum class ModalPresentationStyle {
    fullScreen,  // covers the whole window
    formSheet,   // a card over the dimmed screen below
};

struct StoryboardSegue {
    enum class Kind { push, modal };
    QString identifier;   // empty for a segue fired only by its trigger
    QString trigger;      // object name of the button that fires it, empty when only code does
    QString destination;  // scene identifier
    Kind kind = Kind::push;
};

struct StoryboardStaticCell {
    QString text;
    QString detailText;
    StoryboardSegue segue;  // fired by a tap on the cell; no destination means no transition
};

struct StoryboardStaticSection {
    QString header;
    std::vector<StoryboardStaticCell> cells;
};

struct StoryboardBarButton {
    QString title;
    QString action;  // slot of the scene's controller
};

struct StoryboardScene {
    QString identifier;
    QString className;
    QString layout;     // .ui file beside the storyboard; empty for a navigation controller
    QString title;      // navigation title
    QString rootScene;  // for a navigation controller: the scene at the bottom of its stack
    ModalPresentationStyle presentation = ModalPresentationStyle::fullScreen;
    std::vector<std::pair<QString, QString>> actions;  // widget object name -> slot name
    std::vector<StoryboardSegue> segues;
    std::optional<StoryboardBarButton> leftBarButton;
    std::optional<StoryboardBarButton> rightBarButton;
    // What the Return key does on the screen: the button of the layout with this object name, or
    // the navigation bar's right button for "rightBarButton"; nothing when empty.
    QString returnKey;
    QString staticCellsTable;  // object name of the TableView holding the static cells
    std::vector<StoryboardStaticSection> staticSections;
};
