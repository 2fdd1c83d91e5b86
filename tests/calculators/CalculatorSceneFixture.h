#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "calculators/CalculatorPanelBuilder.h"
#include "calculators/TierCalculatorPanel.h"
#include "calculators/ValueCalculatorPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScreenRects.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFixture.h"

namespace mireholt {

// A calculator tab in a headless window: a canvas scaled like the main menu's (800 × 480
// matched on height) with a page under a tab bar, and one panel built on the page. Input is
// queued and stepped frame by frame; objects are found by name as scripts find them.
class CalculatorScene : public engine::UiFixture {
protected:
    static constexpr float TabBarHeight = 48;

    // A fresh window of w × h pixels with an empty page.
    engine::RectTransform* MakePage(int w, int h) {
        MakePlayer(w, h);
        engine::Canvas* canvas = MakeCanvas("MenuCanvas");
        auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({800, 480});
        scaler->SetMatchWidthOrHeight(1);
        engine::RectTransform* page = Rect("Tab3Panel", canvas->transform(), {0, 0}, {1, 1}, {}, {}, {});
        page->SetOffsetMax({0, -TabBarHeight});
        return page;
    }
    ValueCalculatorPanel* StartValue(int w = 1280, int h = 720) {
        ValueCalculatorPanel* p = BuildValueCalculatorPanel(MakePage(w, h));
        Frame();
        return p;
    }
    TierCalculatorPanel* StartTier(int w = 1280, int h = 720) {
        TierCalculatorPanel* p = BuildTierCalculatorPanel(MakePage(w, h));
        Frame();
        return p;
    }

    static engine::GameObject* Object(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        EXPECT_NE(go, nullptr) << "no active object " << name;
        return go;
    }
    static engine::TMP_InputField* Field(const std::string& name) {
        return Object(name)->GetComponent<engine::TMP_InputField>();
    }
    static std::string Text(const std::string& name) {
        engine::GameObject* go = Object(name);
        if (auto* f = go->GetComponent<engine::TMP_InputField>()) return f->text();
        return go->GetComponent<engine::TMP_Text>()->text();
    }
    static engine::Rect ScreenRect(const std::string& name) {
        auto r = engine::ScreenRects::Of(*Object(name));
        EXPECT_TRUE(r.has_value()) << name << " has no screen rect";
        return r.value_or(engine::Rect());
    }
    // A click at the centre of the object's screen rect, as the script command does it.
    void ClickObject(const std::string& name) {
        engine::Vector2 c = ScreenRect(name).center();
        Click(std::floor(c.x), std::floor(c.y));
    }
    // The keys go down together in one frame and up in the next.
    void PressTogether(std::initializer_list<engine::KeyCode> keys) {
        for (engine::KeyCode k : keys) Queue(engine::InputEvent::KeyDown(k));
        Frame();
        for (engine::KeyCode k : keys) Queue(engine::InputEvent::KeyUp(k));
        Frame();
    }
    // With MIREHOLT_CALCULATOR_SHOTS naming a folder, the screen as <folder>/<name>.png, for a
    // person to look at.
    void SaveShot(const std::string& name) {
        const char* dir = std::getenv("MIREHOLT_CALCULATOR_SHOTS");
        if (!dir || !*dir) return;
        std::string error;
        EXPECT_TRUE(player().SaveScreenshot(std::string(dir) + "/" + name + ".png", &error)) << error;
    }
    // Sets a field as typing would: telling its listeners.
    static void SetField(const std::string& name, const std::string& text) { Field(name)->SetText(text); }
};

} // namespace mireholt
