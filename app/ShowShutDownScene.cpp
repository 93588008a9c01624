/*
 * Unloads the three deletion forms, shows the shutdown dialog and then the black screen, and gives
 * the dialog the focus and the topmost place.
 */
#include "app/Terminate.h"
#include "forms/deletion/frmDel.h"
#include "forms/deletion/frmDelAsk.h"
#include "forms/deletion/frmDelShow.h"
#include "forms/failure/frmBlack.h"
#include "forms/failure/frmShutDown.h"

namespace Terminate {

void ShowShutDownScene() {
    Unload(*frmDel);
    Unload(*frmDelAsk);
    Unload(*frmDelShow);
    frmShutDown->Show();
    frmBlack->Show();
    frmShutDown->SetFocus();
    KeepOnTop(frmShutDown->hWnd());
}

}  // namespace Terminate
