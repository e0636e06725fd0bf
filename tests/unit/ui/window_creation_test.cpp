/*
 * Runs the main window under the Qt event loop and checks its start-up state, its closing and when
 * it draws. The tests get their window from create_window and reach the scene through window().
 * The closing tests queue their actions on timers before run() blocks, while the drawing tests
 * call show() themselves, wait for a first frame, let the scene settle and only then count
 * frameSwapped signals.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/wait_until.h"
#include "ui/main_window.h"
#include "ui/offline_network_manager.h"

namespace orilo::ui {
namespace {

std::unique_ptr<MainWindow> create_window() {
    auto created = MainWindow::create();
    EXPECT_TRUE(created.ok()) << (created.ok() ? "" : created.error().toStdString());
    // EXPECT_TRUE records a failure without leaving the function, so a failed creation comes back
    // as null and each caller asserts on the pointer before using it.
    return created.ok() ? std::move(created).value() : nullptr;
}

bool shows_text(QObject* root, const QString& text) {
    // findChildren descends to any depth, and the dynamic property lookup reaches QML items
    // without knowing their types. A match shows that an object holds the text, not that it is
    // visible.
    for (QObject* child : root->findChildren<QObject*>())
        if (child->property("text").toString() == text)
            return true;
    return false;
}

TEST(WindowCreation, OpensAtItsPreferredSizeWithItsFonts) {
    auto window = create_window();
    ASSERT_TRUE(window);
    QQuickWindow* quick = window->window();
    EXPECT_EQ(quick->size(), QSize(1280, 820));
    EXPECT_EQ(quick->minimumSize(), QSize(900, 600));
    EXPECT_EQ(quick->title(), "Orilo");
    EXPECT_TRUE(quick->icon().availableSizes().contains(QSize(128, 128)));

    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains("Geist"));
    EXPECT_TRUE(families.contains("Geist Mono"));
    EXPECT_EQ(QGuiApplication::font().family(), "Geist");
    EXPECT_EQ(QGuiApplication::font().pixelSize(), 14);
    for (const char* style : {"Regular", "Medium", "SemiBold"})
        EXPECT_TRUE(QFontDatabase::styles("Geist Mono").contains(style)) << style;

    QQmlEngine* engine = qmlEngine(quick);
    ASSERT_NE(engine, nullptr);
    // The cast succeeds only if the engine hands out the offline manager, so network requests made
    // by the window's QML go through it and not through a stock QNetworkAccessManager.
    EXPECT_NE(qobject_cast<OfflineNetworkManager*>(engine->networkAccessManager()), nullptr);

    EXPECT_TRUE(window->select_translation("es").ok());
    EXPECT_TRUE(window->select_translation("").ok());
    EXPECT_FALSE(window->select_translation("fr").ok());

    // The window's QML reads this very interface: the account row shows the address, once
    // the content under the sign-in layer has loaded.
    window->write_account_email(QStringLiteral("ana@example.com"));
    ASSERT_TRUE(testing_support::wait_until([&] { return window->content_ready(); }));
    EXPECT_TRUE(shows_text(quick, "ana@example.com"));
}

TEST(WindowCreation, ClosingTheWindowHidesItAndEndsTheLoop) {
    auto window = create_window();
    ASSERT_TRUE(window);
    QQuickWindow* quick = window->window();
    bool was_shown = false;
    // The timer can fire only inside the loop that run() starts below, so the captured locals are
    // still alive and the recorded visibility is that of the running window.
    QTimer::singleShot(200, quick, [&] {
        was_shown = quick->isVisible();
        EXPECT_EQ(quick->size(), QSize(1280, 820));
        quick->close();
    });
    EXPECT_TRUE(window->run().ok());
    EXPECT_TRUE(was_shown);
    EXPECT_FALSE(quick->isVisible());
}

TEST(WindowCreation, TheCloseHandlerMayKeepTheWindowShown) {
    auto window = create_window();
    ASSERT_TRUE(window);
    QQuickWindow* quick = window->window();
    int asked = 0;
    // The first close, at 150 ms, is answered with keep_shown and the second, at 300 ms, with
    // hide. The second timer reads the visibility before it closes again, so it sees the effect of
    // the first answer.
    window->set_close_handler([&] {
        ++asked;
        return asked == 1 ? MainWindow::CloseAnswer::keep_shown : MainWindow::CloseAnswer::hide;
    });
    bool shown_after_first = false;
    QTimer::singleShot(150, quick, [&] { quick->close(); });
    QTimer::singleShot(300, quick, [&] {
        shown_after_first = quick->isVisible();
        quick->close();
    });
    EXPECT_TRUE(window->run().ok());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(shown_after_first);
    EXPECT_FALSE(quick->isVisible());
}

TEST(WindowCreation, AnIdleWindowDrawsNoFrames) {
    auto window = create_window();
    ASSERT_TRUE(window);
    window->theme()->write_reduced_motion(true);
    QQuickWindow* quick = window->window();
    QSignalSpy frames(quick, &QQuickWindow::frameSwapped);
    quick->show();
    ASSERT_TRUE(frames.wait(3000));
    ASSERT_TRUE(testing_support::wait_until([&] { return window->content_ready(); }));
    QTest::qWait(300);  // let the first frames settle
    // Start-up frames are dropped here, so the next half second counts only what is drawn while
    // nothing changes.
    frames.clear();
    QTest::qWait(500);
    EXPECT_EQ(frames.count(), 0);
    quick->hide();
}

// With motion on, a signed-in window showing a conversation has nothing that moves by design:
// the logos of the sign-in layer and of the welcome pane are gone and hold no clock.
TEST(WindowCreation, AnOpenConversationDrawsNoFramesWithMotionOn) {
    auto window = create_window();
    ASSERT_TRUE(window);
    window->write_account_state(4);
    window->write_selected_id(QStringLiteral("c1"));
    window->write_selected_has_workdir(true);
    QQuickWindow* quick = window->window();
    QSignalSpy frames(quick, &QQuickWindow::frameSwapped);
    quick->show();
    ASSERT_TRUE(frames.wait(3000));
    ASSERT_TRUE(testing_support::wait_until([&] { return window->content_ready(); }));
    QTest::qWait(800);  // the sign-in layer fades out
    frames.clear();
    QTest::qWait(500);
    EXPECT_EQ(frames.count(), 0);
    quick->hide();
}

// What waits for the next frame runs once, after that frame; when none is drawn, a little
// later all the same; without a window, at once.
TEST(WindowCreation, AJobAfterTheNextFrameRunsOnceAfterIt) {
    auto window = create_window();
    ASSERT_TRUE(window);
    window->theme()->write_reduced_motion(true);
    QQuickWindow* quick = window->window();
    quick->show();
    QSignalSpy frames(quick, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(frames.wait(3000));
    QTest::qWait(300);
    frames.clear();

    int runs = 0;
    // Stays -1 until the job runs. The job then copies the current frame count, so 1 means it ran
    // after exactly one frame; 0 would mean it ran too early.
    int frames_at_run = -1;
    window->after_next_frame([&] {
        ++runs;
        frames_at_run = static_cast<int>(frames.count());
    });
    // The opacity change makes the scene dirty and so brings the frame the job waits for; without
    // it this would test the idle case that follows.
    quick->contentItem()->childItems().first()->setOpacity(0.5);
    ASSERT_TRUE(testing_support::wait_until([&] { return runs > 0; }));
    EXPECT_EQ(frames_at_run, 1);

    // Nothing changes, no frame comes: the job runs anyway, once.
    bool idle_ran = false;
    window->after_next_frame([&] { idle_ran = true; });
    // With a window the job is put off even when no frame is due, so it must not have run inside
    // the call.
    EXPECT_FALSE(idle_ran);
    ASSERT_TRUE(testing_support::wait_until([&] { return idle_ran; }));
    // Restoring the opacity draws again, which would run the first job a second time if it were
    // still held.
    quick->contentItem()->childItems().first()->setOpacity(1);
    QTest::qWait(300);
    EXPECT_EQ(runs, 1);
    quick->hide();

    MainWindow bare;
    bool bare_ran = false;
    bare.after_next_frame([&] { bare_ran = true; });
    EXPECT_TRUE(bare_ran);
}

}  // namespace
}  // namespace orilo::ui
