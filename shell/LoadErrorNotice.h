#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/TMP_Text.h"

namespace mireholt {

// The menu's red line for a save the editor could not open: shown when the menu starts with a
// load error in SceneHandoff (which it then clears), until the user closes it.
class LoadErrorNotice : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> NoticePanel;
    engine::Ref<engine::TMP_Text> NoticeText;

    void Start() override;
    void Close();

    std::string TypeName() const override { return "LoadErrorNotice"; }
};

} // namespace mireholt
