/*
 * Brings up OpenGL on Mesa's surfaceless EGL platform, throwing with the EGL error code when a
 * setup call fails. The constructor pins the driver, then opens the display, selects desktop
 * OpenGL, creates the context and makes it current, each step needing the one before. The
 * destructor releases the context before it destroys it and shuts the display down.
 */
#include "engine/display/HeadlessContext.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <epoxy/egl.h>

namespace engine::display {

namespace {

// Mesa's EGL driver leaks a small block when eglTerminate unloads it, which the address
// sanitizer cannot attribute. Loading it and its software rasteriser (in the dri folder beside
// it) once for the process, never to be unloaded, keeps the run clean without silencing leak
// reports.
void PinMesaDriver() {
    // The static runs this lambda on the first call only. A failed load is ignored here, because
    // the pin matters to leak reports and not to drawing.
    static const bool pinned = [] {
        void* egl = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
        link_map* loaded = nullptr;
        if (!egl || dlinfo(egl, RTLD_DI_LINKMAP, &loaded) != 0 || !loaded) return false;
        const std::string path = loaded->l_name;
        // Keeps the trailing slash: "/usr/lib/libEGL_mesa.so.0" gives "/usr/lib/". With no slash,
        // npos + 1 wraps to 0 and the folder is empty.
        const std::string folder = path.substr(0, path.find_last_of('/') + 1);
        dlopen((folder + "dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
}

// eglGetError reports the latest EGL call on this thread, so nothing may call EGL between the
// failure and this.
[[noreturn]] void Fail(const std::string& what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error(
        "headless drawing: " + what + " (EGL error " + code +
        "); are Mesa's EGL drivers (libegl-mesa0, libgl1-mesa-dri) installed?");
}

}  // namespace

HeadlessContext::HeadlessContext() {
    PinMesaDriver();
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) Fail("no surfaceless EGL display");
    if (!eglInitialize(display, nullptr, nullptr)) Fail("EGL does not start");
    _display = display;
    if (!eglBindAPI(EGL_OPENGL_API)) Fail("EGL has no OpenGL");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) Fail("no OpenGL 3.3 core context");
    _context = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        Fail("the context cannot be made current");
}

HeadlessContext::~HeadlessContext() {
    if (!_display) return;
    // EGL puts off destroying a context that is still current, so it is released first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(_display, _context);
    eglTerminate(_display);
}

}  // namespace engine::display
