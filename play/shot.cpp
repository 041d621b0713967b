#include "app/form1.h"

void TForm1::shape_MouseDown(ui::Control*, ui::MouseButton, ui::ShiftState, int, int) {}
