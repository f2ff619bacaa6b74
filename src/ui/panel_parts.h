#pragma once

#include <chrono>

class KLiteButton;
class QBoxLayout;
class QLabel;
class QString;
class QWidget;

/// Pieces of the panels' skeletons and error pages. Lengths are given in unscaled pixels.
namespace PanelParts {

inline constexpr std::chrono::milliseconds skeletonRound{800};

void addSpace(QBoxLayout* layout, int length);

/// A bar of plain colour, such as a line.
QWidget* bar(QWidget* parent, const QString& color);
QLabel* errorImage(QWidget* parent);

/// The usual height, and that width unless the button's text needs more.
void setButtonSize(QWidget* button, int width);

/// The main panel's title buttons. The name picks the icons: "close", "minimize" or "feedback".
KLiteButton* titleButton(QWidget* parent, const QString& name, int width = 30);
/// The main panel's title row: what it is given, at the right.
QBoxLayout* windowButtonRow(KLiteButton* minimize, KLiteButton* close,
                            KLiteButton* extra = nullptr);

/// The send panel's title row.
QBoxLayout* titleRow(QWidget* parent, const QString& title);

/// A vertical layout on the widget, without margins or spacing.
QBoxLayout* column(QWidget* parent);

} // namespace PanelParts
