/*
 * Decides whether Qt Quick draws in software or with multisampling, and sets Qt's process-wide
 * defaults to match. Cheap facts are gathered first, from the environment, the device nodes and
 * the X server; a GL context is made to ask for the renderer's name only when they leave the
 * choice open. The result is kept for the life of the process, so the first call must come after
 * the application object exists and before any window does.
 */
#include "ui/scene_graph_choice.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace orilo::ui {

namespace {

// A variable set to an empty string counts as not set.
bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Only the exact values 0 and false mean no; FALSE or off count as yes.
bool env_true(const char* name) {
    const std::string_view value = env_set(name) ? std::getenv(name) : "";
    return !value.empty() && value != "0" && value != "false";
}

bool has_graphics_device() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec))
        return true;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD"))
            return true;
    }
    return false;
}

// Answers true wherever it cannot tell, as on a platform other than xcb, which leaves the decision
// to the renderer's name.
bool x_server_renders_directly() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t* connection = x11->connection();
    for (const char* name : {"DRI3", "DRI2"}) {
        const auto cookie =
            xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name);
        // The reply is null on an error and is the caller's to free, so the flag is read out
        // first.
        xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
        const bool present = reply && reply->present;
        std::free(reply);
        if (present)
            return true;
    }
    return false;
}

GraphicsFacts facts_of_this_machine() {
    GraphicsFacts facts;
    facts.backend_chosen = env_set("QT_QUICK_BACKEND") || env_set("QSG_RHI_BACKEND");
    const std::string_view gallium = env_set("GALLIUM_DRIVER") ? std::getenv("GALLIUM_DRIVER") : "";
    facts.software_gl_forced = env_true("LIBGL_ALWAYS_SOFTWARE") || gallium == "llvmpipe" ||
                               gallium == "softpipe" || gallium == "swr";
    facts.graphics_device = has_graphics_device();
    // Without a device the choice does not depend on this, so the X server is not asked and the
    // default stays.
    if (facts.graphics_device)
        facts.direct_rendering = x_server_renders_directly();
    return facts;
}

std::optional<std::string> query_gl_renderer() {
    QOffscreenSurface surface;
    surface.create();
    // Declared after the surface, so it is destroyed before it.
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return std::nullopt;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::optional<std::string> renderer;
    // Copied while the context is current, as GL owns the string.
    if (name)
        renderer = name;
    context.doneCurrent();
    return renderer;
}

}  // namespace

bool is_software_rasterizer(std::string_view gl_renderer) {
    // Searched for anywhere in the name, because Mesa adds details such as the vector width after
    // it.
    for (std::string_view name : {"llvmpipe", "softpipe", "SWR", "swrast", "Software Rasterizer"})
        if (gl_renderer.find(name) != std::string_view::npos)
            return true;
    return false;
}

SceneGraph choose_scene_graph(const GraphicsFacts& facts,
                              const std::function<std::optional<std::string>()>& gl_renderer) {
    // Comes first, so a chosen backend wins even over forced software GL, and no graphics API is
    // set over it.
    if (facts.backend_chosen)
        return SceneGraph::multisampled;
    if (facts.software_gl_forced || !facts.graphics_device || !facts.direct_rendering)
        return SceneGraph::software;
    const std::optional<std::string> renderer = gl_renderer();
    // No context at all: GL could not draw the window either.
    if (!renderer || is_software_rasterizer(*renderer))
        return SceneGraph::software;
    return SceneGraph::multisampled;
}

SceneGraph set_up_scene_graph() {
    // The static's initializer runs once; later calls return the stored choice without looking
    // again.
    static const SceneGraph chosen = [] {
        const SceneGraph choice = choose_scene_graph(facts_of_this_machine(), query_gl_renderer);
        if (choice == SceneGraph::software) {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        } else {
            // Shapes (icons, the logo) are smooth on OpenGL only with multisampling.
            QSurfaceFormat format = QSurfaceFormat::defaultFormat();
            format.setSamples(4);
            QSurfaceFormat::setDefaultFormat(format);
        }
        return choice;
    }();
    return chosen;
}

}  // namespace orilo::ui
