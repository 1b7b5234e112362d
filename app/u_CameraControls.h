#pragma once
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"

#include <array>
#include <cstdint>
#include <vector>

class TDSVideo;

// The camera's picture controls: one slider for each property the running camera reports a range
// for, set through the capture engine as it moves. Cancel puts the values from the opening back.
// The toolbar's own bars stay bound as they were.
class TCameraControlsForm : public ui::Form {
public:
    explicit TCameraControlsForm(TDSVideo& AEngine);

    struct Row {
        int Property = 0;
        TvxHudLabel* Caption = nullptr;
        TvxHudTrackBar* Track = nullptr;
        TvxHudLabel* ValueText = nullptr;
    };
    const std::vector<Row>& Rows() const { return FRows; }
    void Confirm();
    void Cancel();

    TvxHudWindow* Window = nullptr;
    TvxHudButton* btnOK = nullptr;
    TvxHudButton* btnCancel = nullptr;

    static QString PropertyName(int AProperty);
    // The window's title: the camera-properties button's text.
    static QString TitleText();

private:
    void TrackChange(const Row& ARow);
    void CloseWith(int AResult);

    TDSVideo& FEngine;
    std::vector<Row> FRows;
    std::array<int32_t, 10> FOpened {};
};
