-- wrk script: page views and volume clicks in turn, every answer checked to be a whole page.
--   wrk ... -s mix.lua URL -- SINK_INDEX STREAM_INDEX ORIGIN [views]
-- With "views", only the page views: what a CGI that runs no action can be compared on.
-- Prints one line "sonavel-load key=value ..." that the load test reads.

local threads = {}

function setup(thread)
    table.insert(threads, thread)
end

local requests = {}
local turn = 0
incomplete = 0
answers = 0

local function pad3(n)
    return string.format("%03d", tonumber(n) % 1000)
end

function init(args)
    local sink, stream, origin = args[1], args[2], args[3]
    -- A click as the panel's own page sends it: same origin, and the page as referrer.
    local click = { ["Sec-Fetch-Site"] = "same-origin", ["Referer"] = origin .. "/sonavel/sonavel?TAB002000" }
    local view = { ["Sec-Fetch-Site"] = "none" }
    requests = {
        wrk.format("GET", "/sonavel/sonavel?TAB001000", view),
        wrk.format("GET", "/sonavel/sonavel?SVL" .. pad3(sink) .. "020", click),
        wrk.format("GET", "/sonavel/sonavel?TAB002000", view),
        wrk.format("GET", "/sonavel/sonavel?SVL" .. pad3(sink) .. "040", click),
        wrk.format("GET", "/sonavel/sonavel?VOL" .. pad3(stream) .. "060", click),
        wrk.format("GET", "/sonavel/sonavel?SVL" .. pad3(sink) .. "060", click),
        wrk.format("GET", "/sonavel/sonavel?TAB003000", view),
        wrk.format("GET", "/sonavel/sonavel?SVL" .. pad3(sink) .. "080", click),
    }
    if args[4] == "views" then
        requests = { requests[1], requests[3] }
    end
    -- Each connection starts somewhere else in the mix.
    turn = math.random(#requests)
end

function request()
    turn = turn % #requests + 1
    return requests[turn]
end

function response(status, headers, body)
    answers = answers + 1
    if status ~= 200 or not body:find("<!DOCTYPE", 1, true) or body:sub(-8) ~= "</html>\n" then
        incomplete = incomplete + 1
    end
end

function done(summary, latency, requests)
    local bad, seen = 0, 0
    for _, thread in ipairs(threads) do
        bad = bad + thread:get("incomplete")
        seen = seen + thread:get("answers")
    end
    local e = summary.errors
    io.write(string.format(
        "sonavel-load requests=%d answers=%d rps=%.1f connect=%d read=%d write=%d timeout=%d non2xx=%d incomplete=%d p99ms=%.1f\n",
        summary.requests, seen, summary.requests / (summary.duration / 1e6), e.connect, e.read,
        e.write, e.timeout, e.status, bad, latency:percentile(99) / 1000))
end
