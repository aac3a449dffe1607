/*
 * Counts calls of the handler declared as "OnClickCount" and writes prefix and count to a label,
 * once at Start and again after each call.
 */
#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace bv {

/// The sample scene's button target: counts clicks and shows the count on a label.
class SampleCounter : public Behaviour<SampleCounter> {
public:
    static constexpr const char* TypeName = "SampleCounter";

    Ref<Label> label;
    std::string prefix = "Clicks: ";
    int clicks = 0;

    void OnClickCount() {
        // Counts even when no label is set; only the display is skipped.
        ++clicks;
        if (label) label->text = prefix + std::to_string(clicks);
    }

    static void Describe(TypeBuilder<SampleCounter>& b) {
        b.SingleInstance()
            .Field("label", &SampleCounter::label)
            .Field("prefix", &SampleCounter::prefix)
            .Field("clicks", &SampleCounter::clicks)
            .Handler("OnClickCount", &SampleCounter::OnClickCount);
    }

protected:
    // Shows the count before any click: "Clicks: 0" with the default values.
    void Start() override {
        if (label) label->text = prefix + std::to_string(clicks);
    }
};

}  // namespace bv
