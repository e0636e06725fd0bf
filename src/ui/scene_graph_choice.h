#pragma once

// Which scene graph draws the windows. OpenGL with 4× multisampling gives smooth shapes on a
// graphics card, but on a software rasterizer the multisampling alone costs most of the
// start-up, while Qt's software scene graph draws the same screens smoothly and faster.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orilo::ui {

// multisampled: the backend Qt picks (OpenGL unless the user chose), with 4× multisampling.
enum class SceneGraph { multisampled, software };

struct GraphicsFacts {
    // QT_QUICK_BACKEND or QSG_RHI_BACKEND is set: the user chose, Qt follows.
    bool backend_chosen = false;
    // Mesa was told to rasterize in software (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER).
    bool software_gl_forced = false;
    // A graphics device node exists (/dev/dri, /dev/nvidia0); without one GL is software.
    bool graphics_device = true;
    // False on an X server that offers neither DRI3 nor DRI2 (Xvfb, a remote server), where
    // GL can only rasterize in software.
    bool direct_rendering = true;
};

// True for the renderer names of Mesa's software rasterizers.
bool is_software_rasterizer(std::string_view gl_renderer);

// gl_renderer asks GL for its renderer name (nothing when no context can be made); it is only
// called when the facts alone do not decide, since making the context loads the GL driver
// (about half a second for llvmpipe).
SceneGraph choose_scene_graph(const GraphicsFacts& facts,
                              const std::function<std::optional<std::string>()>& gl_renderer);

// Looks at this machine once and sets Qt up for the choice. Needs a QGuiApplication; before
// the first window is made.
SceneGraph set_up_scene_graph();

}  // namespace orilo::ui
