#pragma once

#include "ui/SystemFonts.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quillan::test {

// One application object for a whole Qt test program, without a display, with the program's fonts.
// Each such program registers one in its environment file.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    explicit QtApplicationEnvironment(std::string programName) : name_(std::move(programName)) {}

    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        argv_[0] = name_.data();
        application_ = std::make_unique<QApplication>(argc_, argv_);
        SystemFonts::Register();
    }
    void TearDown() override { application_.reset(); }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application_;
};

} // namespace quillan::test
