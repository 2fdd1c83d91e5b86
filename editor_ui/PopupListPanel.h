#pragma once
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/TMP_InputField.h"

namespace mireholt {

// A popup list whose rows are the objects below a container: its own button or the N key opens
// it (not while the text input has the focus), its close button or a press outside it closes it,
// and its clear button closes it and removes every row. Main thread only.
class PopupListPanel : public engine::MonoBehaviour {
public:
    // The button on the component's own object, taken at start.
    engine::Ref<engine::Button> OpenButton;
    engine::Ref<engine::Component> ListContainer;
    engine::Ref<engine::TMP_InputField> InputField;
    engine::Ref<engine::Button> ClearButton;
    engine::Ref<engine::Button> CloseButton;
    // The popup; a press outside Window, ClearButton and CloseButton closes it.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> Window;

    void Open();
    void Close();
    // Destroys every row below the container (the container stays), then closes the popup.
    void Clear();

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "PopupListPanel"; }
};

} // namespace mireholt
