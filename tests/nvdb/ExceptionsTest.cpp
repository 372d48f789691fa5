// Error categories, the texts of CDataErrorException, the translation rule
// and ThrowRuntimeError with its call-stack switch.
#include "nvdb/EngineErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace NVDB;

// Checks how errors of the engine and the client layer become CDataErrorException, with a category
// taken from the engine code and a text made of message, origin and optional extra info.
// GuardEngineCall does this translation around a call, and ThrowDataError does it for an exception
// already at hand. The last test turns the call-stack switch on and must turn it off again, as the
// setting outlives the test.
TEST(DataErrorType, FromEngineCode) {
    struct Case {
        int code;
        DataErrorType type;
    };
    // Different codes may share a category, as the two for DET_CONNECTION do. A code without a
    // category of its own, and 0, give DET_OTHER.
    const Case cases[] = {
        {335544665, DET_UNIQUE_KEY},
        {335544466, DET_FOREIGN_KEY},
        {335544558, DET_CHECK_CONSTRAINT},
        {335544517, DET_USER_EXCEPTION},
        {335544375, DET_CONNECTION},
        {335544721, DET_CONNECTION},
        {335544344, DET_IO},
        {335544472, DET_LOGIN},
        {335544569, DET_OTHER},
        {0, DET_OTHER},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ErrorTypeFromEngineCode(c.code), c.type) << c.code;
        // The SQL code is -1 throughout, so the category can only come from the engine code.
        const CDataErrorException error(fb::SQLException("Origin::Here", "engine text", c.code, -1));
        EXPECT_EQ(error.GetErrorType(), c.type) << c.code;
    }
}

TEST(CDataErrorException, TextLayout) {
    const CDataErrorException sql(fb::SQLException("Statement::Execute", "line one\n-line two", 335544665, -803));
    EXPECT_STREQ(sql.what(), "line one\n-line two\n\nORIGIN: Statement::Execute");

    const fb::LogicException logic("Statement::ColumnNum", "Could not find matching column");
    // Empty info leaves out the whole ADDITIONAL INFO section, heading included. A LogicException
    // has no engine code, so its category is DET_OTHER.
    const CDataErrorException plain(logic, "");
    EXPECT_STREQ(plain.what(), "Could not find matching column\n\nORIGIN: Statement::ColumnNum");
    EXPECT_EQ(plain.GetErrorType(), DET_OTHER);
    const CDataErrorException withInfo(logic, "column name: DESCRIZIONE");
    EXPECT_STREQ(withInfo.what(), "Could not find matching column\n\nORIGIN: Statement::ColumnNum"
                                  "\n\nADDITIONAL INFO: column name: DESCRIZIONE");

    // A copy must keep both text and category, since exceptions may be copied when thrown or
    // caught by value.
    const CDataErrorException copy(sql);
    EXPECT_STREQ(copy.what(), sql.what());
    EXPECT_EQ(copy.GetErrorType(), DET_UNIQUE_KEY);
}

TEST(CDataErrorException, TranslationRule) {
    try {
        // The return type is spelled out so that the guard is tried with a call that returns a
        // value; the next lambda returns void.
        GuardEngineCall([]() -> int { throw fb::SQLException("Attachment::Connect", "refused", 335544472, -902); });
        FAIL() << "no exception";
    } catch (const CDataErrorException &e) {
        EXPECT_EQ(e.GetErrorType(), DET_LOGIN);
    }
    try {
        GuardEngineCall([] { throw fb::LogicException("Statement::Execute", "The statement is not prepared"); });
        FAIL() << "no exception";
    } catch (const CDataErrorException &e) {
        EXPECT_EQ(e.GetErrorType(), DET_OTHER);
        EXPECT_STREQ(e.what(), "The statement is not prepared\n\nORIGIN: Statement::Execute");
    }
    // Anything else passes on unchanged.
    EXPECT_THROW(GuardEngineCall([] { throw std::invalid_argument("x"); }), std::invalid_argument);
    // When nothing is thrown, the guard hands back the result of the call.
    EXPECT_EQ(GuardEngineCall([] { return 42; }), 42);

    try {
        ThrowDataError(fb::LogicException("Statement::ColumnNum", "Could not find matching column"), "column name: X");
        FAIL() << "no exception";
    } catch (const CDataErrorException &e) {
        EXPECT_STREQ(e.what(), "Could not find matching column\n\nORIGIN: Statement::ColumnNum"
                               "\n\nADDITIONAL INFO: column name: X");
    }
}

TEST(ThrowRuntimeError, CallStackOnlyWhenSwitchedOn) {
    // The later texts depend on the switch being off at the start, so the test stops here if it is
    // on.
    ASSERT_FALSE(CallStackInErrors());
    try {
        ThrowRuntimeError("MovePrevious() called when at BOF");
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "MovePrevious() called when at BOF");
    }
    SetCallStackInErrors(true);
    try {
        ThrowRuntimeError("MovePrevious() called when at BOF");
    } catch (const std::runtime_error &e) {
        const std::string text = e.what();
        // The stack follows the message after a blank line, with frames numbered from #0. The
        // frame texts depend on the build, so only the numbers of the first two are checked.
        const std::string head = "MovePrevious() called when at BOF\n\n#0 ";
        EXPECT_EQ(text.substr(0, head.size()), head) << text;
        EXPECT_NE(text.find("\n#1 "), std::string::npos) << text;
    }
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this reset.
    SetCallStackInErrors(false);
}
