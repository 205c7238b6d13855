// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reads the system's font configuration on a thread of its own. Reading it (dozens of XML files
// and the font caches) is the largest single piece of work before the first window's first
// frame, and nothing needs it until the first text is laid out: started before the QApplication,
// it runs while Qt connects to the display and loads its platform plugin. Qt's font database
// then finds it read.

#include <thread>

class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Returns once the configuration is read. Call it before the first widget: two threads that
    // read it at the same time would each read it whole.
    void wait();

private:
    std::thread reader_;
};
