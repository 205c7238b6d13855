// SPDX-License-Identifier: Apache-2.0
#pragma once
// Fills a screen's table with the static cells its storyboard scene lists; a tap on a cell runs
// the cell's segue from that screen.

#include "screens/toolkit/StoryboardScene.h"
#include "screens/toolkit/TableViewDataSource.h"

#include <vector>

class ViewController;

class StaticCellsDataSource : public TableViewDataSource, public TableViewDelegate {
public:
    StaticCellsDataSource(ViewController& owner,
                          const std::vector<StoryboardStaticSection>& sections)
        : owner_(owner), sections_(sections) {}

    int numberOfSections(TableView& tableView) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    QString titleForHeaderInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

private:
    const StoryboardStaticCell* cell(const IndexPath& indexPath) const;

    ViewController& owner_;
    const std::vector<StoryboardStaticSection>& sections_;
};
