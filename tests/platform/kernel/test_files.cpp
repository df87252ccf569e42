#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/platform_test_util.h"

namespace {

using platform_test::CePath;
using platform_test::ReadHostFile;
using platform_test::TempDir;
using platform_test::WriteHostFile;

constexpr DWORD ReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD JunkError = 0xDEAD;

HANDLE Open(const std::string& hostPath, DWORD access, DWORD disposition) {
  return CreateFileW(CePath(hostPath).c_str(), access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

std::string ReadAll(HANDLE file, DWORD max) {
  std::string bytes(max, '\0');
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(file, bytes.data(), max, &got, nullptr));
  bytes.resize(got);
  return bytes;
}

bool Write(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  return ok && written == bytes.size();
}

TEST(Files, WriteSeekReadRoundTrip) {
  TempDir dir;
  HANDLE file = Open(dir / "data.bin", ReadWrite, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(file, "hello world"));

  DWORD high = 0xFFFF;
  EXPECT_EQ(GetFileSize(file, &high), 11u);
  EXPECT_EQ(high, 0u);

  EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
  EXPECT_EQ(ReadAll(file, 5), "world");
  // At the end of the file a read succeeds with nothing.
  EXPECT_EQ(ReadAll(file, 5), "");
  // Fewer bytes than asked near the end is success with the count.
  EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 8u);
  EXPECT_EQ(ReadAll(file, 100), "rld");
  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(ReadHostFile(dir / "data.bin"), "hello world");
}

TEST(Files, WritesReachTheDiskBeforeClose) {
  TempDir dir;
  HANDLE file = Open(dir / "log.txt", GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(file, "line 1\n"));
  EXPECT_EQ(ReadHostFile(dir / "log.txt"), "line 1\n");
  EXPECT_TRUE(CloseHandle(file));
}

TEST(Files, CreationDispositions) {
  struct Case {
    DWORD disposition;
    bool fileExists;
    bool opens;
    DWORD error;
    const char* contentAfter;  // null: no file afterwards
  };
  // clang-format off
  const Case cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},  // succeeds, truncated
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},  // succeeds, kept
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << ", file "
                                    << (c.fileExists ? "present" : "absent"));
    TempDir dir;
    const std::string path = dir / "f.txt";
    if (c.fileExists) WriteHostFile(path, "old");
    SetLastError(JunkError);
    HANDLE file = Open(path, ReadWrite, c.disposition);
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    if (file != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(file));
    }
    struct stat info;
    const bool exists = stat(path.c_str(), &info) == 0;
    EXPECT_EQ(exists, c.contentAfter != nullptr);
    if (c.contentAfter != nullptr) {
      EXPECT_EQ(ReadHostFile(path), c.contentAfter);
    }
  }
}

TEST(Files, OpenFailuresNameTheCause) {
  TempDir dir;
  WriteHostFile(dir / "present.txt", "x");
  struct Case {
    const char16_t* name;  // null: use `hostPath`
    std::string hostPath;
    DWORD disposition;
    DWORD error;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {nullptr, dir / "missing.txt", OPEN_EXISTING, ERROR_FILE_NOT_FOUND, "the file is missing"},
      {nullptr, dir / "nodir/x.txt", OPEN_EXISTING, ERROR_PATH_NOT_FOUND, "its folder is missing"},
      {nullptr, dir / "nodir/x.txt", CREATE_NEW, ERROR_PATH_NOT_FOUND, "cannot create there"},
      {nullptr, dir / "present.txt/x", OPEN_EXISTING, ERROR_PATH_NOT_FOUND, "a file used as folder"},
      {nullptr, dir.path, OPEN_EXISTING, ERROR_ACCESS_DENIED, "a folder is not a file"},
      {nullptr, dir / "present.txt", 0, ERROR_INVALID_PARAMETER, "disposition 0"},
      {nullptr, dir / "present.txt", 6, ERROR_INVALID_PARAMETER, "disposition 6"},
      {u"", "", OPEN_EXISTING, ERROR_PATH_NOT_FOUND, "an empty name"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetLastError(0);
    const std::u16string name = c.name ? std::u16string(c.name) : CePath(c.hostPath);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, c.disposition, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE) << c.why;
    EXPECT_EQ(GetLastError(), c.error) << c.why;
  }
  SetLastError(0);
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Files, PermissionDeniedIsAccessDenied) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  WriteHostFile(dir / "secret.txt", "x");
  chmod((dir / "secret.txt").c_str(), 0);
  EXPECT_EQ(Open(dir / "secret.txt", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Files, AccessModeIsEnforced) {
  TempDir dir;
  WriteHostFile(dir / "f.txt", "abc");
  HANDLE readOnly = Open(dir / "f.txt", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
  SetLastError(0);
  EXPECT_FALSE(Write(readOnly, "z"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  HANDLE writeOnly = Open(dir / "f.txt", GENERIC_WRITE, OPEN_EXISTING);
  ASSERT_NE(writeOnly, INVALID_HANDLE_VALUE);
  char byte;
  DWORD got = 7;
  SetLastError(0);
  EXPECT_FALSE(ReadFile(writeOnly, &byte, 1, &got, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(got, 0u);

  // TRUNCATE_EXISTING without write access would destroy data it may not write.
  EXPECT_EQ(Open(dir / "f.txt", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(ReadHostFile(dir / "f.txt"), "abc");

  EXPECT_TRUE(CloseHandle(readOnly));
  EXPECT_TRUE(CloseHandle(writeOnly));
}

TEST(Files, SetFilePointerMoves) {
  TempDir dir;
  HANDLE file = Open(dir / "f.bin", ReadWrite, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(file, std::string(100, 'x')));

  // Rows run in order on one file: each starts where the previous one left.
  struct Step {
    LONG distance;
    bool withHigh;
    LONG high;
    DWORD method;
    DWORD result;
    DWORD error;
    LONG highAfter;
    const char* why;
  };
  // clang-format off
  const Step steps[] = {
      {10, false, 0, FILE_BEGIN, 10, ERROR_SUCCESS, 0, "from the start"},
      {5, false, 0, FILE_CURRENT, 15, ERROR_SUCCESS, 0, "forward from here"},
      {-1, false, 0, FILE_END, 99, ERROR_SUCCESS, 0, "back from the end"},
      {10, false, 0, FILE_END, 110, ERROR_SUCCESS, 0, "past the end is allowed"},
      {-1, false, 0, FILE_BEGIN, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 0, "before the start"},
      {0, false, 0, FILE_CURRENT, 110, ERROR_SUCCESS, 0, "a failed seek did not move"},
      {-111, false, 0, FILE_CURRENT, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK, 0, "one too far back"},
      {0, true, 1, FILE_BEGIN, 0, ERROR_SUCCESS, 1, "4 GB through the high part"},
      {0, false, 0, FILE_CURRENT, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER, 0,
       "past 4 GB needs the high part"},
      {-1, true, -1, FILE_CURRENT, 0xFFFFFFFF, ERROR_SUCCESS, 0, "a 64-bit -1 gives 4 GB - 1"},
      {0, true, 0, 3, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER, 0, "no such method"},
  };
  // clang-format on
  for (const Step& s : steps) {
    SetLastError(JunkError);
    LONG high = s.high;
    EXPECT_EQ(SetFilePointer(file, s.distance, s.withHigh ? &high : nullptr, s.method), s.result) << s.why;
    EXPECT_EQ(GetLastError(), s.error) << s.why;
    if (s.withHigh && s.error == ERROR_SUCCESS) {
      EXPECT_EQ(high, s.highAfter) << s.why;
    }
  }
  EXPECT_TRUE(CloseHandle(file));
}

TEST(Files, SizesBeyond4GigabytesHaveAHighPart) {
  TempDir dir;
  HANDLE file = Open(dir / "sparse.bin", ReadWrite, CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LONG high = 1;
  ASSERT_EQ(SetFilePointer(file, 1, &high, FILE_BEGIN), 1u);
  ASSERT_TRUE(Write(file, "z"));  // a sparse file of 4 GB + 2 bytes
  DWORD sizeHigh = 0;
  EXPECT_EQ(GetFileSize(file, &sizeHigh), 2u);
  EXPECT_EQ(sizeHigh, 1u);
  EXPECT_EQ(GetFileSize(file, nullptr), 2u);
  EXPECT_TRUE(CloseHandle(file));
}

TEST(Files, BadHandlesFailWithInvalidHandle) {
  TempDir dir;
  HANDLE closed = Open(dir / "f.txt", ReadWrite, CREATE_NEW);
  ASSERT_NE(closed, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(closed));

  // clang-format off
  const HANDLE bad[] = {
      nullptr,
      INVALID_HANDLE_VALUE,
      GetCurrentProcess(),  // a process, not a file
      reinterpret_cast<HANDLE>(0x1234),
      closed,
  };
  // clang-format on
  for (HANDLE h : bad) {
    SCOPED_TRACE(testing::Message() << "handle " << h);
    char buffer[4];
    DWORD count = 99;
    SetLastError(0);
    EXPECT_FALSE(ReadFile(h, buffer, 4, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(count, 0u);
    SetLastError(0);
    EXPECT_FALSE(WriteFile(h, buffer, 4, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(0);
    EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    if (h != GetCurrentProcess()) {
      SetLastError(0);
      EXPECT_FALSE(CloseHandle(h));
      EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
  }
  // Closing the process pseudo handle is harmless.
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}

TEST(Files, HandleValuesAreDistinctAndNotReusedAtOnce) {
  TempDir dir;
  WriteHostFile(dir / "f.txt", "x");
  HANDLE first = Open(dir / "f.txt", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(CloseHandle(first));
  for (int i = 0; i < 50; ++i) {
    HANDLE next = Open(dir / "f.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(next, INVALID_HANDLE_VALUE);
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, GetCurrentProcess());
    EXPECT_NE(next, first);
    ASSERT_TRUE(CloseHandle(next));
  }
  // The stale handle still fails instead of reaching a newer file.
  DWORD got = 0;
  char byte;
  HANDLE open = Open(dir / "f.txt", GENERIC_READ, OPEN_EXISTING);
  EXPECT_FALSE(ReadFile(first, &byte, 1, &got, nullptr));
  EXPECT_TRUE(CloseHandle(open));
}

TEST(Files, BadBuffersFailWithoutCrashing) {
  TempDir dir;
  WriteHostFile(dir / "f.txt", "abcdef");
  HANDLE file = Open(dir / "f.txt", ReadWrite, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char buffer[8];
  DWORD count = 0;

  SetLastError(0);
  EXPECT_FALSE(ReadFile(file, nullptr, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_FALSE(ReadFile(file, buffer, 4, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_FALSE(WriteFile(file, nullptr, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Zero bytes need no buffer.
  EXPECT_TRUE(ReadFile(file, nullptr, 0, &count, nullptr));
  EXPECT_EQ(count, 0u);

  // A guest buffer that is not accessible: refused by the kernel, not a crash.
  void* noAccess = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(noAccess, nullptr);
  SetLastError(0);
  EXPECT_FALSE(ReadFile(file, noAccess, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOACCESS);
  SetLastError(0);
  EXPECT_FALSE(WriteFile(file, noAccess, 4, &count, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NOACCESS);
  EXPECT_TRUE(VirtualFree(noAccess, 0, MEM_RELEASE));

  EXPECT_TRUE(CloseHandle(file));
  EXPECT_EQ(ReadHostFile(dir / "f.txt"), "abcdef");
}

}  // namespace
