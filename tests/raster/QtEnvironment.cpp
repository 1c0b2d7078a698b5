/*
 * Gives the test program one QApplication for the whole run: a gtest environment, registered
 * during static initialisation, creates it before the first test and destroys it after the last.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Text and windows need the window system; the offscreen platform is enough.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[12] = "raster";
    // QApplication keeps referring to argc and argv, so both live here as members beside it.
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
