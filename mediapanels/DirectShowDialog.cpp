/*
 * Hands both arguments to CDialog; mDirectShow is constructed after that base.
 */
#include "mediapanels/DirectShowDialog.h"

CDirectShowDialog::CDirectShowDialog(unsigned int templateId, CWnd* parent) : CDialog(templateId, parent) {}
