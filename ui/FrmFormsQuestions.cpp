#include "ui/FrmForms.h"

void TfrmForms::BuildQuestionPages() {}
