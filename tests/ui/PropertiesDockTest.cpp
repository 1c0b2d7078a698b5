#include "UiFixture.h"

#include "display/KorvexCADView.h"
#include "drawing/model/EllipseEntity.h"
#include "shell/PropertiesDock.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

namespace {

// The running program with a circle of radius 10 selected while no command
// runs, and its properties panel beside the view.
class PropertiesDockTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Start();
        frame->NewDocument();
        CKorvexCADDoc& doc = app->doc;
        circle = new CEllipseEntity(doc.m_settings, CPoint2D(50, 50), 10.0);
        doc.AppendEntity(circle);
        doc.SetModifiedFlag(FALSE);
        doc.SelectEntity(circle);
        dock = frame->PropertiesDock();
        ASSERT_NE(dock, nullptr);
        dock->Update();
    }
    QLineEdit* Field(PropertyKind kind) { return qobject_cast<QLineEdit*>(dock->Editor(kind)); }
    // As a user replaces the field's value and presses Enter.
    void Enter(PropertyKind kind, const QString& text) {
        QLineEdit* edit = Field(kind);
        ASSERT_NE(edit, nullptr);
        Retype(edit, text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        Pump();
    }

    CEllipseEntity* circle = nullptr;
    CPropertiesDock* dock = nullptr;
};

TEST_F(PropertiesDockTest, ShowsTheSelectionAndAnEditIsOneStep) {
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->HeadingLabel()->text(), QStringLiteral("Circle"));
    ASSERT_NE(Field(PropertyKind::radius), nullptr);
    EXPECT_EQ(Field(PropertyKind::radius)->text(), QStringLiteral("10"));
    Enter(PropertyKind::radius, QStringLiteral("15"));
    EXPECT_EQ(circle->radius, 15.0);
    EXPECT_TRUE(app->doc.IsModified());
    EXPECT_EQ(app->doc.GetHistory().UndoCount(), 1);
    // The editors are made afresh with the value the circle now has.
    ASSERT_NE(Field(PropertyKind::radius), nullptr);
    EXPECT_EQ(Field(PropertyKind::radius)->text(), QStringLiteral("15"));
}

TEST_F(PropertiesDockTest, ARefusalIsToldInABoxAndTheValueComesBack) {
    QString told;
    script.Call([&] {
        auto* box = ShownWindow<QMessageBox>("messageBox");
        ASSERT_NE(box, nullptr);
        told = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Enter(PropertyKind::radius, QStringLiteral("inf"));
    EXPECT_EQ(told, QStringLiteral("Please enter a number."));
    EXPECT_EQ(circle->radius, 10.0);
    EXPECT_FALSE(app->doc.IsModified());
    ASSERT_NE(Field(PropertyKind::radius), nullptr);
    EXPECT_EQ(Field(PropertyKind::radius)->text(), QStringLiteral("10"));
}

TEST_F(PropertiesDockTest, SaysWhenNothingIsSelected) {
    app->doc.ClearSelection();
    dock->Update();
    EXPECT_EQ(dock->HeadingLabel()->text(), QStringLiteral("Nothing is selected."));
    EXPECT_EQ(Field(PropertyKind::radius), nullptr);
    // The circle's fields are gone, not left waiting for a deletion.
    EXPECT_TRUE(dock->findChildren<QLineEdit*>().isEmpty());
}

} // namespace
