#pragma once
// The texts of the wire, the local files and the receipts are GBK. Every text field of the desk takes
// out again, as it is typed or pasted, a character GBK cannot hold, and tells the operator which it was
// by the field's name ("客户姓名包含无法保存的字符：𠮷"), so no name is ever stored altered.
class QApplication;

// Watches every line edit and text box the application shows from now on.
void install_gbk_field_guard(QApplication& application);
