/*
 * Checks the window's state properties, models, callbacks and screen requests mostly through Qt's
 * meta-object, so the loops pick up members by reflection instead of naming them one by one.
 * state_properties() supplies the plain values, model_names the models and the visitor of
 * callbacks() the callback names. Values go in through the write_ functions, come back through the
 * property system, and their change signals are counted by QSignalSpy. Each test builds its own
 * MainWindow, so no state passes from one to the next.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QVariant>
#include <map>
#include <string>
#include <vector>

#include "i18n/embedded.h"
#include "ui/list_model.h"

namespace orilo::ui {
namespace {

// Initial values of the state properties; every property not listed starts at its type's
// default. The version is the build's (the project version of CMake).
const std::map<std::string, QVariant> initial_values = {
    {"version", QStringLiteral(ORILO_VERSION)},
    {"keep_terminal_command", true},
    {"view", 0},
    {"account_state", 0},
};

// Properties that hold an item model. other_value() has no case for their type, so
// state_properties() leaves them out and the model test reads each by name; a name that is no
// property would give a null model there and fail.
const char* const model_names[] = {
    "items",          "cards",          "conversations",  "usage_rows",       "lanes",
    "column_heights", "project_filter", "recent_folders", "running_commands", "languages"};

// Both sides are char pointers, so qstrcmp compares the text where == would compare addresses.
bool is_model(const QMetaProperty& property) {
    for (const char* name : model_names)
        if (qstrcmp(property.name(), name) == 0)
            return true;
    return false;
}

// Starts at propertyOffset(), which skips properties inherited from the base classes, such as
// objectName. The three names excluded here are no plain written state for the loops below;
// install_command, for one, is constant and has its own test.
std::vector<QMetaProperty> state_properties(const QObject& object) {
    std::vector<QMetaProperty> properties;
    const QMetaObject* meta = object.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty property = meta->property(i);
        if (qstrcmp(property.name(), "theme") != 0 &&
            qstrcmp(property.name(), "install_command") != 0 &&
            qstrcmp(property.name(), "quit_question") != 0 && !is_model(property))
            properties.push_back(property);
    }
    return properties;
}

// A value of the property's type that differs from its initial value.
QVariant other_value(const QMetaProperty& property, const QVariant& current) {
    // Each step is sure to leave the current value: false becomes true, 0 becomes 3, 0.0 becomes
    // 12.5 and an empty string becomes "é-x", whose accent also sends a non-ASCII letter through
    // the writer.
    switch (property.typeId()) {
        case QMetaType::Bool:
            return !current.toBool();
        case QMetaType::Int:
            return current.toInt() + 3;
        case QMetaType::Double:
            return current.toDouble() + 12.5;
        case QMetaType::QString:
            return current.toString() + QStringLiteral("é-x");
        default:
            ADD_FAILURE() << property.name() << " has an unexpected type";
            return {};
    }
}

TEST(MainWindowInterface, StartsWithTheInitialValues) {
    MainWindow window;
    const auto properties = state_properties(window);
    // Pins the count, so an added or removed property is noticed and an empty list cannot let the
    // loop pass without checking anything.
    EXPECT_EQ(properties.size(), 45u);
    for (const QMetaProperty& property : properties) {
        SCOPED_TRACE(property.name());
        const QVariant value = property.read(&window);
        auto known = initial_values.find(property.name());
        // A QVariant made from a type alone holds that type's default: false, 0, 0.0 or an empty
        // string. keep_terminal_command needs its entry in the map because it starts as true.
        const QVariant expected =
            known != initial_values.end() ? known->second : QVariant(QMetaType(property.typeId()));
        EXPECT_EQ(value, expected);
        EXPECT_TRUE(property.hasNotifySignal());
        // The core writes the state; of the screens, only the view is written as well.
        EXPECT_EQ(property.isWritable(), qstrcmp(property.name(), "view") == 0);
    }
    EXPECT_FALSE(window.theme()->dark());
    EXPECT_FALSE(window.theme()->reduced_motion());
}

TEST(MainWindowInterface, InstallCommandIsTheBuildSettingAndReadOnly) {
    MainWindow window;
    const QMetaProperty property =
        window.metaObject()->property(window.metaObject()->indexOfProperty("install_command"));
    // An unknown name gives index -1 and an invalid property, so the test stops before reading
    // from it.
    ASSERT_TRUE(property.isValid());
    EXPECT_FALSE(property.isWritable());
    EXPECT_TRUE(property.isConstant());
    const QString command = property.read(&window).toString();
    EXPECT_FALSE(command.isEmpty());
    EXPECT_EQ(command.toStdString(), i18n::install_command());
}

// The core's writer of each state property, by the property's name.
using Writer = void (*)(MainWindow&, const QVariant&);
// Expands to one map entry: the name as text and a lambda that unpacks the QVariant to the
// property's type. The lambda captures nothing, which is what lets it convert to the plain
// function pointer Writer. `initial` is unused but has to be accepted, since the state list passes
// three arguments.
#define ORILO_TEST_WRITER(type, name, initial) \
    {#name, [](MainWindow& w, const QVariant& v) { w.write_##name(v.value<type>()); }},
const std::map<std::string, Writer> writers = {
    {"view", [](MainWindow& w, const QVariant& v) { w.write_view(v.toInt()); }},
    ORILO_MAIN_WINDOW_STATE(ORILO_TEST_WRITER)};
#undef ORILO_TEST_WRITER

TEST(MainWindowInterface, EveryPropertyIsWrittenAndNotifiedOnce) {
    MainWindow window;
    for (const QMetaProperty& property : state_properties(window)) {
        SCOPED_TRACE(property.name());
        // One window serves the whole loop, so the new value is worked out from the current one
        // and not from a fixed table.
        const QVariant value = other_value(property, property.read(&window));
        QSignalSpy changed(&window, property.notifySignal());
        const auto writer = writers.find(property.name());
        // Stops before the iterator is used: a property without an entry in writers would
        // otherwise dereference end().
        ASSERT_NE(writer, writers.end());
        writer->second(window, value);
        EXPECT_EQ(property.read(&window), value);
        EXPECT_EQ(changed.count(), 1);
        writer->second(window, value);  // the same value again is no change
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST(MainWindowInterface, TypedWritersReachTheProperties) {
    MainWindow window;
    window.write_version(QStringLiteral("0.1.3"));
    window.write_view(2);
    window.write_keep_terminal_command(false);
    window.write_board_content_height(812.5);
    window.write_selected_title(QStringLiteral("Título"));
    EXPECT_EQ(window.property("version").toString(), "0.1.3");
    EXPECT_EQ(window.property("view").toInt(), 2);
    EXPECT_FALSE(window.property("keep_terminal_command").toBool());
    EXPECT_DOUBLE_EQ(window.property("board_content_height").toDouble(), 812.5);
    EXPECT_EQ(window.property("selected_title").toString(), QStringLiteral("Título"));
}

TEST(MainWindowInterface, ModelsStartEmptyAndReplacedOnesAreReleased) {
    MainWindow window;
    for (const char* name : model_names) {
        SCOPED_TRACE(name);
        auto* model = window.property(name).value<QAbstractItemModel*>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->rowCount(), 0);
    }

    // QPointer turns null when its object is destroyed, which is how the release is observed
    // below; a plain pointer would dangle.
    QPointer<QAbstractItemModel> first = new ListModel({"id", "name"}, {{"", "All projects"}});
    QSignalSpy changed(&window, &MainWindow::project_filterChanged);
    window.write_project_filter(first);
    EXPECT_EQ(first->parent(), &window);  // adopted
    EXPECT_EQ(window.project_filter(), first.data());

    // Equal rows but another object: the second signal shows that the change goes by the model's
    // identity and not by its contents.
    auto* second = new ListModel({"id", "name"}, {{"", "All projects"}});
    window.write_project_filter(second);
    EXPECT_EQ(changed.count(), 2);
    // No event loop is running here, so deferred deletions stay queued until they are sent by
    // hand; the null receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());  // the replaced model went with the next turn of the loop

    // A model that someone else owns stays theirs.
    QObject owner;
    // The third argument gives the model a parent, and a model that already has one is not adopted
    // when written.
    QPointer<ListModel> kept = new ListModel({"id"}, {}, &owner);
    window.write_items(kept);
    window.write_items(new ListModel({"id"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept->parent(), &owner);
}

// The arguments a test raises a callback with, by parameter type.
QVariant sample_argument(int type, int position) {
    // The position makes arguments of one type differ: strings at 0 and 1 are "arg0" and "arg1",
    // integers 7 and 8. Swapped arguments then show up in the comparison; two bools would look
    // alike.
    switch (type) {
        case QMetaType::QString:
            return QStringLiteral("arg%1").arg(position);
        case QMetaType::Int:
            return 7 + position;
        case QMetaType::Bool:
            return true;
        default:
            ADD_FAILURE() << "unexpected parameter type " << type;
            return {};
    }
}

// Raises the named callback as QML does, through the meta-object.
QVariantList raise(MainWindow& window, const char* name) {
    const QMetaObject* meta = window.metaObject();
    int found = -1;
    // The loop does not stop at a match, so of several methods with this name the last one is
    // taken.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name)
            found = i;
    EXPECT_GE(found, 0) << name << " is not invokable";
    // ASSERT_GE cannot be used in a function that returns a value, hence the separate return.
    if (found < 0)
        return {};
    const QMetaMethod method = meta->method(found);
    QVariantList args;
    for (int p = 0; p < method.parameterCount(); ++p)
        args.append(sample_argument(method.parameterType(p), p));
    // A QGenericArgument only points at its data, so args must stay alive and unchanged until
    // invoke() returns. Places past the last argument are filled with empty ones, which end the
    // list; three places mean a callback may take at most three parameters.
    auto generic = [&](int p) {
        return p < args.size() ? QGenericArgument(args[p].typeName(), args[p].constData())
                               : QGenericArgument();
    };
    // A direct connection runs the handler before invoke() returns, so the caller can look at the
    // log at once.
    EXPECT_TRUE(method.invoke(&window, Qt::DirectConnection, generic(0), generic(1), generic(2)))
        << name;
    return args;
}

struct Recorded {
    std::string name;
    QVariantList args;
};

// Installs on a callback a handler that records its name and arguments.
struct Recorder {
    // Not owned. The installed handlers keep a copy of this pointer, so the vector must exist for
    // as long as a callback may be raised.
    std::vector<Recorded>* log;
    template <typename... Args>
    void operator()(const char* name, Callback<Args...>& callback) {
        // Copies the pointer into the lambda instead of capturing `this`, because the Recorder
        // handed to visit() is a temporary that is gone when the handler runs.
        callback.install([log = log, name](Args... args) {
            log->push_back({name, QVariantList{QVariant::fromValue(args)...}});
        });
    }
};

TEST(MainWindowInterface, EveryCallbackIsRaisedWithItsArgumentsOnlyWhenInstalled) {
    MainWindow window;
    std::vector<std::string> names;
    window.callbacks().visit([&](const char* name, auto&) { names.push_back(name); });
    ASSERT_EQ(names.size(), 45u);

    // No handler yet: raising does nothing.
    for (const std::string& name : names)
        raise(window, name.c_str());

    std::vector<Recorded> log;
    window.callbacks().visit(Recorder{&log});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Emptied for each name, so a size of one proves that this callback's handler ran once and
        // no other handler ran.
        log.clear();
        const QVariantList sent = raise(window, name.c_str());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].name, name);
        EXPECT_EQ(log[0].args, sent);
    }
}

TEST(MainWindowInterface, InstallingAHandlerReplacesTheOneBefore) {
    MainWindow window;
    std::vector<std::string> calls;
    window.callbacks().send_message.install([&](QString) { calls.push_back("first"); });
    window.callbacks().send_message.install(
        [&](QString text) { calls.push_back("second " + text.toStdString()); });
    window.send_message(QStringLiteral("hola"));
    EXPECT_EQ(calls, std::vector<std::string>{"second hola"});
    // With the handler cleared, sending again must add nothing, so the count stays at one.
    window.callbacks().send_message.clear();
    window.send_message(QStringLiteral("again"));
    EXPECT_EQ(calls.size(), 1u);
}

TEST(MainWindowInterface, TheCoreFunctionsReachTheScreens) {
    MainWindow window;
    QSignalSpy scroll(&window, &MainWindow::scroll_to_bottom_requested);
    QSignalSpy focus(&window, &MainWindow::focus_composer_requested);
    QSignalSpy text(&window, &MainWindow::set_composer_text_requested);
    window.invoke_scroll_to_bottom();
    window.invoke_focus_composer();
    window.invoke_set_composer_text(QStringLiteral("draft"));
    EXPECT_EQ(scroll.count(), 1);
    EXPECT_EQ(focus.count(), 1);
    ASSERT_EQ(text.count(), 1);
    EXPECT_EQ(text.at(0).at(0).toString(), "draft");
}

}  // namespace
}  // namespace orilo::ui
