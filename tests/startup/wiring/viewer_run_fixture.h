// A whole viewer run over the fake platform in a fresh temporary directory,
// with its PNG snapshots written to out/.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/fake_platform.h"
#include "startup/viewer.h"

namespace tavo::testing {

class ViewerRunFixture : public ::testing::Test {
protected:
    ViewerRunFixture()
        : cwd(dir.path())
    {
        dir.mkdir("prog");
        dir.mkdir("out");
    }

    int run(FakePlatform& platform, const std::vector<std::string>& args)
    {
        platform.process.program = dir / "prog/tavo";
        startup::ViewerOptions options;
        options.png_dir = dir / "out";
        options.report = report;
        options.snapshots = &platform.input;
        startup::Viewer viewer(platform.services, options);
        return viewer.program_main(args);
    }

    bool report = false;
    TempDir dir;
    CurrentDirectory cwd;
};

} // namespace tavo::testing
