#include "sdk/os/mouse_hook.h"

#include "sdk/os/x11_event_reader.h"

#include <xcb/xinput.h>

namespace zvort::os {

namespace {

/// Raw events reach the root window whoever has the pointer; from XInput 2.1 on, also during grabs.
bool selectRawButtonPresses(const X11Connection& x11)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x11.get(), &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    const XcbPointer<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        x11.get(), xcb_input_xi_query_version(x11.get(), 2, 2), nullptr));
    if (!version)
        return false;

    const struct
    {
        xcb_input_event_mask_t head{XCB_INPUT_DEVICE_ALL_MASTER, 1};
        uint32_t events = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    } mask;
    return !x11.errorOf(xcb_input_xi_select_events_checked(x11.get(), x11.root(), 1, &mask.head));
}

bool isButtonPress(const xcb_generic_event_t* event)
{
    constexpr uint32_t firstWheelButton = 4;
    constexpr uint32_t lastWheelButton = 7;
    if (event->response_type != XCB_GE_GENERIC)
        return false;
    const auto* press = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
    return press->event_type == XCB_INPUT_RAW_BUTTON_PRESS
           && (press->detail < firstWheelButton || press->detail > lastWheelButton);
}

} // namespace

std::unique_ptr<MouseHook> MouseHook::install(std::function<void()> onButtonPress)
{
    std::unique_ptr<X11Connection> x11 = X11Connection::open();
    if (!x11 || !selectRawButtonPresses(*x11))
        return nullptr;
    return std::unique_ptr<MouseHook>(new MouseHook(std::move(x11), std::move(onButtonPress)));
}

MouseHook::MouseHook(std::unique_ptr<X11Connection> x11, std::function<void()> onButtonPress)
{
    m_reader = std::make_unique<X11EventReader>(
        std::move(x11), [this, onPress = std::move(onButtonPress)](const auto* event) {
            if (isButtonPress(event))
                m_reader->post(onPress);
        });
}

MouseHook::~MouseHook() = default;

} // namespace zvort::os
