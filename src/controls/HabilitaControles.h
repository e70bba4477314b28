#pragma once

class QWidget;

// Switches a screen's controls between editable and read-only: plain line edits become read-only
// (they stay enabled, so their text can still be selected and copied); other editors, buttons,
// check boxes, date edits, combo boxes and grids are disabled. Containers are walked to any depth.
void HabilitaControles(QWidget *container, bool habilita);
