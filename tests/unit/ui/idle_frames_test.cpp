/*
 * An animated logo and a spinner are put in a real window, and the frames it swaps are counted
 * over a fixed time. Under reduced motion or when hidden they must cause no frames at all, while
 * with motion on the count has to rise, which shows that the zeros are not due to a window that
 * never draws.
 */
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "ui/fonts.h"
#include "ui/main_window.h"

namespace orilo::ui {
namespace {

// A window showing the continuously animated widgets.
class AnimatedWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(register_fonts().ok());
        interface.attach_to(engine);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Orilo
            Row {
                AnimatedLogo { width: 220; size: 58 }
                Spinner { size: 22 }
            }
        )",
                          QUrl(QStringLiteral("qrc:/test/Widgets.qml")));
        content.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        window.resize(400, 200);
        // This sets the visual parent only; the unique_ptr still owns the item.
        content->setParentItem(window.contentItem());
    }

    // Frames drawn over half a second, after the window has settled.
    int frames_over_half_a_second() {
        // Frames from the first 200 ms are thrown away, since showing or changing the window draws
        // some by itself. The waits run the event loop, so animations go on during them.
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        QTest::qWait(200);
        frames.clear();
        QTest::qWait(500);
        return static_cast<int>(frames.count());
    }

    // Destruction runs from the bottom up: the window, then the content, then the engine that
    // created it.
    MainWindow interface;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> content;
    QQuickWindow window;
};

TEST_F(AnimatedWidgets, DrawNoFramesUnderReducedMotion) {
    interface.theme()->write_reduced_motion(true);
    window.show();
    // A window that is not exposed may draw nothing, and a count of zero would then prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(frames_over_half_a_second(), 0);

    interface.theme()->write_reduced_motion(false);
    EXPECT_GT(frames_over_half_a_second(), 5);  // they move again

    content->setVisible(false);
    EXPECT_EQ(frames_over_half_a_second(), 0);  // hidden, they need no frames
    window.hide();
}

}  // namespace
}  // namespace orilo::ui
