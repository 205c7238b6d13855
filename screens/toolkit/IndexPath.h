// SPDX-License-Identifier: Apache-2.0
#pragma once
// A position in a sectioned table: the section, then the row inside it.

struct IndexPath {
    int section = 0;
    int row = 0;

    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};
