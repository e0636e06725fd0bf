/*
 * Pins down how a scene graph is picked from facts about the machine and, where those leave it
 * open, from the name of the GL renderer. The first table feeds names to the classifier alone. The
 * second runs the whole choice with a callback in place of the GL query, which returns the row's
 * name and records that it was called.
 */
#include "ui/scene_graph_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orilo::ui {
namespace {

TEST(SceneGraphChoice, KnowsMesaSoftwareRasterizersByName) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The AMD name contains "LLVM" too, so that word alone must not mark a renderer as software.
    // An empty name counts as not software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"SWR (LLVM 11.0.1, 256 bits)", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6800 XT (navi21, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_software_rasterizer(c.renderer), c.software) << c.renderer;
}

TEST(SceneGraphChoice, SoftwareOnlyWhereGlWouldRasterizeInSoftware) {
    struct Case {
        const char* what;
        GraphicsFacts facts;
        std::optional<std::string> renderer;
        SceneGraph expected;
        // False where the facts settle the choice: the callback must then not run at all.
        bool asks_gl;
    };
    const GraphicsFacts card{};
    // In the last row the device is missing as well, yet multisampled is expected: a backend the
    // user chose outranks that fact.
    const Case cases[] = {
        {"a graphics card", card, "Mesa Intel(R) UHD Graphics 620", SceneGraph::multisampled, true},
        {"a card, but the X server draws with llvmpipe", card, "llvmpipe (LLVM 15.0.6, 256 bits)",
         SceneGraph::software, true},
        {"no GL context at all", card, std::nullopt, SceneGraph::software, true},
        {"no graphics device", {.graphics_device = false}, "llvmpipe", SceneGraph::software, false},
        {"an X server without direct rendering",
         {.direct_rendering = false},
         "Mesa Intel",
         SceneGraph::software,
         false},
        {"Mesa told to rasterize in software",
         {.software_gl_forced = true},
         "Mesa Intel",
         SceneGraph::software,
         false},
        {"the user chose a backend",
         {.backend_chosen = true, .graphics_device = false},
         "llvmpipe",
         SceneGraph::multisampled,
         false},
    };
    for (const Case& c : cases) {
        bool asked = false;
        const SceneGraph chosen = choose_scene_graph(c.facts, [&] {
            asked = true;
            return c.renderer;
        });
        EXPECT_EQ(chosen, c.expected) << c.what;
        EXPECT_EQ(asked, c.asks_gl) << c.what;
    }
}

}  // namespace
}  // namespace orilo::ui
