/*
 * Shows a pending load error once: Start hands its text to the notice before clearing it, so a
 * later menu start stays quiet unless a new error was stored.
 */
#include "shell/LoadErrorNotice.h"

#include "shell/SceneHandoff.h"

namespace mireholt {

void LoadErrorNotice::Start() {
    if (!SceneHandoff::HasPendingLoadError()) return;
    if (NoticeText) NoticeText->SetText(*SceneHandoff::PendingLoadError);
    if (NoticePanel) NoticePanel->SetActive(true);
    SceneHandoff::ClearPendingLoadError();
}

void LoadErrorNotice::Close() {
    if (NoticePanel) NoticePanel->SetActive(false);
}

} // namespace mireholt
