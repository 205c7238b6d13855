// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/TableViewDataSource.h"

// Unless overridden, a table has one section and shows no header.
int TableViewDataSource::numberOfSections(TableView&) { return 1; }

QString TableViewDataSource::titleForHeaderInSection(TableView&, int) { return {}; }
