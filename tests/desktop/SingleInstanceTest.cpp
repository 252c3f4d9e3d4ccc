#include "desktop/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <chrono>
#include <cstring>
#include <future>
#include <optional>
#include <vector>

#include "tests/support/TestSupport.h"

namespace sv {
namespace {

// Runs the event loop until `done` holds or 10 seconds have passed.
template <class Done>
bool ServeUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST(SingleInstance, ALaterStartHandsItsRequestToTheFirstAndAnAbandonedSocketIsTakenOver) {
  int argc = 1;
  char name[] = "instance_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  test::TempDir dir;
  const QString path = QString::fromStdString(dir.file("run/sonaveil/instance"));

  std::vector<SingleInstance::Request> asked;
  std::optional<SingleInstance> first(std::in_place, path);
  ASSERT_TRUE(first->claim([&asked](const SingleInstance::Request& r) { asked.push_back(r); }));
  // Only the user may enter the folder the socket is in.
  EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

  SingleInstance second(path);
  EXPECT_FALSE(second.claim({}));
  // The later start blocks in its own thread here, as it does in its own process.
  auto programme = std::async(std::launch::async, [&] { return second.handOver({std::string("Einschlafen")}); });
  ASSERT_TRUE(ServeUntil([&] { return asked.size() == 1; }));
  EXPECT_TRUE(programme.get());
  EXPECT_EQ(asked[0].programme, std::optional<std::string>("Einschlafen"));
  auto show = std::async(std::launch::async, [&] { return second.handOver({}); });
  ASSERT_TRUE(ServeUntil([&] { return asked.size() == 2; }));
  EXPECT_TRUE(show.get());
  EXPECT_FALSE(asked[1].programme);

  // A copy that died left its socket file behind, with nobody listening: the next start takes
  // the place over instead of handing its request to nobody.
  const std::string socketFile = path.toStdString();
  first.reset();  // closes its socket and takes the file away
  ASSERT_FALSE(QFileInfo::exists(path));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketFile.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // bound, never listened on, the file stays
  ASSERT_TRUE(QFileInfo::exists(path));
  SingleInstance third(path);
  EXPECT_TRUE(third.claim({}));
  SingleInstance fourth(path);
  EXPECT_FALSE(fourth.claim({}));
}

}  // namespace
}  // namespace sv
