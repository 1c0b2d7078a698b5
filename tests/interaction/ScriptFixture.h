#pragma once

#include "msg/MessagePump.h"
#include "msg/MessageQueue.h"
#include "msg/ScriptedMessageSource.h"

#include <gtest/gtest.h>

// Every test gets an empty thread queue fed by its own script.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadMessageQueue().Clear();
        ThreadMessageQueue().SetSource(&script);
        ThreadMessagePump().Reset();
    }
    void TearDown() override {
        ThreadMessageQueue().Clear();
        ThreadMessageQueue().SetSource(nullptr);
        ThreadMessagePump().SetMainWnd(nullptr);
        ThreadMessagePump().SetPreTranslate(nullptr);
        ThreadMessagePump().Reset();
    }
    // Runs the script to its end or to a quit.
    int RunScript() { return ThreadMessagePump().Run(); }

    CScriptedMessageSource script;
};
