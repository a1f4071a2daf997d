// Runs a command and prints its CPU time (user + system, seconds), wall time
// (seconds) and peak resident memory (kB), from the kernel's accounting of
// that one child. A small program of its own, so that the memory it holds
// when it starts the child stays below what the child itself needs.
//
//   wx_bench_measure COMMAND [ARGS...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0)
    {
        const int fd = open("/dev/null", O_RDWR);
        dup2(fd, 0);
        dup2(fd, 1);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int iStatus = 0;
    rusage usage{};
    if (wait4(pid, &iStatus, 0, &usage) != pid)
        return 1;
    const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0)
    {
        std::fprintf(stderr, "%s failed\n", argv[1]);
        return 1;
    }
    const double dCpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%.4f %.4f %ld\n", dCpu, dWall, usage.ru_maxrss);
    return 0;
}
