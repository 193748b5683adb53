#include "registry.h"
#include "small_forms.h"
#include "frm_splash.h"
#include "window_host.h"

template <typename T> static void add(WindowHost &host, FormId id)
{
    host.registerForm(id, [](AppState &st) -> Form * { return new T(st); });
}

void registerAllForms(WindowHost &host)
{
    add<frmSplash>(host, FormId::Splash);
    add<frmQuit>(host, FormId::Quit);
    add<frmHelp>(host, FormId::Help);
    add<frmLoadVideo>(host, FormId::LoadVideo);
}
