#include "app/form1.h"

void TForm1::ffnen(ui::Control*) {}
void TForm1::Speichern(ui::Control*) {}
void TForm1::Speichernunter(ui::Control*) {}
