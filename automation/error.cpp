/*
 * Turns a run-time error number into its text and throws both as an AutomationError. The language
 * is asked for at each lookup, so a text is chosen when the error is raised. A number without a
 * case gets the generic text, so a new one needs a case in both the Chinese and the English
 * switch.
 */
#include "automation/error.h"

#include "automation/message_language.h"

namespace vexil::automation::errors {

namespace {

// The texts of a Chinese Visual Basic runtime.
std::string ChineseDescription(int32_t number) {
  switch (number) {
    case kInvalidProcedureCall: return "无效的过程调用或参数";
    case kSubscriptOutOfRange: return "下标越界";
    case kTypeMismatch: return "类型不匹配";
    case kFileNotFound: return "文件未找到";
    case kObjectNotSet: return "对象变量或 With 块变量未设置";
    case kCannotCreateObject: return "ActiveX 部件不能创建对象";
    case kObjectDoesNotSupport: return "对象不支持该属性或方法";
    case kWrongArgumentCount: return "错误的参数个数或无效的属性赋值";
    case kDuplicateKey: return "该关键字已经与该集合的一个元素相关联";
    default: return "应用程序定义或对象定义错误";
  }
}

}  // namespace

std::string StandardDescription(int32_t number) {
  // False says these texts are English by nature, so an unspecified language gives the English
  // ones.
  if (MessagesInChinese(false)) return ChineseDescription(number);
  switch (number) {
    case kInvalidProcedureCall: return "Invalid procedure call or argument";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kTypeMismatch: return "Type mismatch";
    case kFileNotFound: return "File not found";
    case kObjectNotSet: return "Object variable or With block variable not set";
    case kCannotCreateObject: return "ActiveX component can't create object";
    case kObjectDoesNotSupport: return "Object doesn't support this property or method";
    case kWrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
    case kDuplicateKey: return "This key is already associated with an element of this collection";
    default: return "Application-defined or object-defined error";
  }
}

// A number with no case above, such as kArgumentNotOptional, would get the generic text here; the
// overload with a description carries its own.
void Raise(int32_t number) { throw AutomationError(number, StandardDescription(number)); }

}  // namespace vexil::automation::errors
