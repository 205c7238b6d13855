// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a table asks its screen: the data source gives sections, headers and cells; the delegate
// hears taps. The table asks lazily: counts and headers on reloadData, cells only for the rows
// it draws.

#include "screens/toolkit/IndexPath.h"

#include <QString>

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& tableView);
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // An empty title shows no header for the section.
    virtual QString titleForHeaderInSection(TableView& tableView, int section);
    // A cell from tableView.dequeueReusableCell(identifier), filled in.
    virtual TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A user's tap on a row.
    virtual void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) = 0;
};
