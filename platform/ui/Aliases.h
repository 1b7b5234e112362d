#pragma once
// The scene's classes under the names the system's design gives them, so that code reads beside it.
// The scene's two class families (Tvx for windows, Tvg for the board) are one layer here.
#include "platform/gfx/Bitmap.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/Circle.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorQuad.h"
#include "platform/ui/ColorTrack.h"
#include "platform/ui/ComboColorBox.h"
#include "platform/ui/Brush.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Ellipse.h"
#include "platform/ui/Font.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/HudButton.h"
#include "platform/ui/HudCircleButton.h"
#include "platform/ui/HudCloseButton.h"
#include "platform/ui/HudLabel.h"
#include "platform/ui/HudPanel.h"
#include "platform/ui/HudWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Object.h"
#include "platform/ui/Popup.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Scene.h"
#include "platform/ui/SelectionFrame.h"
#include "platform/ui/Shape.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TrackBar.h"

using TvxBitmap = gfx::Bitmap;
using TvxBitmapStateButton = ui::BitmapStateButton;
using TvxBrush = ui::Brush;
using TvxCustomTrack = ui::TrackBar;
using TvxEllipse = ui::Ellipse;
using TvxFont = ui::Font;
using TvxHudButton = ui::HudButton;
using TvxHudPanel = ui::HudPanel;
using TvxHudWindow = ui::HudWindow;
using TvxHudCloseButton = ui::HudCloseButton;
using TvxHudCircleButton = ui::HudCircleButton;
using TvxHudLabel = ui::HudLabel;
using TvxHudGroupBox = ui::GroupBox;
using TvxHudCheckBox = ui::CheckBox;
using TvxHudRadioButton = ui::RadioButton;
using TvxHudNumberBox = ui::NumberBox;
using TvxHudComboBox = ui::ComboBox;
using TvxHudTextBox = ui::TextBox;
using TvxHudMemo = ui::Memo;
using TvxHudListBox = ui::ListBox;
using TvxListBoxItem = ui::ListItem;
using TvxHudTrackBar = ui::HudTrackBar;
using TvxImage = ui::Image;
using TvxLayout = ui::Layout;
using TvxObject = ui::Object;
using TvxRectangle = ui::Rectangle;
using TvxScene = ui::Scene;
using TvxShape = ui::Shape;
using TvxText = ui::Text;
using TvxTrackBar = ui::TrackBar;
using TvxVisualObject = ui::Object;

using TvgBitmap = gfx::Bitmap;
using TvgCircle = ui::Circle;
using TvgEllipse = ui::Ellipse;
using TvgHudButton = ui::HudButton;
using TvgHudCloseButton = ui::HudCloseButton;
using TvgHudWindow = ui::HudWindow;
using TvgPopup = ui::Popup;
using TvgSelection = ui::SelectionFrame;
using TvxAniIndicator = ui::ActivityIndicator;
using TvgComboColorBox = ui::ComboColorBox;
using TvgColorBox = ui::ColorBox;
using TvgColorQuad = ui::ColorQuad;
using TvgHueTrackBar = ui::HueTrack;
using TvgAlphaTrackBar = ui::AlphaTrack;
using TvgImage = ui::Image;
using TvgLayout = ui::Layout;
using TvgObject = ui::Object;
using TvgRectangle = ui::Rectangle;
using TvgScene = ui::Scene;
using TvgText = ui::Text;
using TvgVisualObject = ui::Object;
