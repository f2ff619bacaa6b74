#pragma once

class KxWebViewJSContext;

// The page methods that hand out the suite's current skin; GUI thread only.

/// "getSkinIcon": file-format icons as data addresses.
void replySkinIcons(KxWebViewJSContext& context);

/// "getCurSkin": the fonts, colours, gradients and hints of one theme class.
void replyCurSkin(KxWebViewJSContext& context);
